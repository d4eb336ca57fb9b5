/*
 * Finds the box by object name, then by interface, and reports either failure with the same error
 * line.
 */
#include "core/MessageBox.h"

#include "engine/Engine.h"

MessageBox* MessageBox::InScene(const std::string& caller) {
    engine::GameObject* box = engine::GameObject::Find(kObject);
    MessageBox* message = box ? box->GetComponent<MessageBox>() : nullptr;
    if (!message)
        engine::Log::Error(caller + ": no message box \"" + std::string(kObject) + "\" in the scene");
    return message;
}
