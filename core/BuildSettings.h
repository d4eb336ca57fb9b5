#pragma once
// Values fixed when the game is built (CMake cache entries of the same name).

#ifndef GALLEYS_STORE_PACKAGE_ID
#define GALLEYS_STORE_PACKAGE_ID "com.galleys.game"
#endif

namespace BuildSettings {
// The app's identifier in the store; its review page is built from it.
inline constexpr const char* StorePackageId = GALLEYS_STORE_PACKAGE_ID;
}  // namespace BuildSettings
