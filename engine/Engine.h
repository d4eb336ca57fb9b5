#pragma once
// Galleys engine: everything game code needs, in one include.
//
// SERVICES  Subsystems hooked into the frame, created by rank whatever the
//   link order (engine/scene/Runtime.h, ServiceRank): ads, audio, GUI pass,
//   physics, rendering, UI events, then the game's own. One way to reach
//   one: Runtime::CurrentService<T>(), nullptr without it. Components mostly
//   use the static faces below instead (Physics::Raycast, GUI::Button, ...).
//
// FRAME  engine/scene/Frame.cpp, in order: input; Starts; fixed steps
//   (FixedUpdate, physics, contacts); Starts; Update; delayed calls; Starts;
//   LateUpdate; render; GUI pass; destruction due; a requested scene load.
//
// LIFETIME  The engine owns every object; Destroy takes effect at the end of
//   the frame in which its delay runs out, never at once, and a scene load
//   ends everything of the old scene. Only the persistent store carries
//   over. Process-wide state (time, screen, input, store, resource root,
//   caches) has one owner, engine::Context, with one Reset between games.
//
// FAILURE  A failed data lookup throws engine::DataError. The engine catches
//   every exception at each callback and UI handler (Scene::Guard), logs it
//   with component and object, and goes on; the component stays enabled.
//   Components do not catch DataError to hide it.
//
// Main thread only, except WorkerPool jobs.
#include "engine/ads/Advertisement.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/WorkerPool.h"
#include "engine/gui/GUI.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Settings.h"
#include "engine/scene/Transform.h"
#include "engine/store/PersistentStore.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"
#include "engine/xml/ElementScan.h"
