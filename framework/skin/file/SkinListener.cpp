/*
 * Ties registration with the skin to the object's lifetime, adding it on construction and removing
 * it on destruction.
 */
#include "framework/skin/file/SkinListener.h"

#include "framework/skin/file/Properties.h"

namespace skin {

SkinListener::SkinListener(Properties& properties) : properties_(properties) {
    properties_.add_listener(this);
}

SkinListener::~SkinListener() {
    properties_.remove_listener(this);
}

}  // namespace skin
