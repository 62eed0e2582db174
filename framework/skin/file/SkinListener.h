#pragma once

#include "framework/skin/SkinNamespace.h"

namespace skin {

class Properties;

// Something built from a skin section that rebuilds itself when the skin is
// replaced. It registers with the skin in its constructor and unregisters in
// its destructor, so it must not outlive the skin.
class SkinListener {
public:
    explicit SkinListener(Properties& properties);
    virtual ~SkinListener();
    SkinListener(const SkinListener&) = delete;
    SkinListener& operator=(const SkinListener&) = delete;

    // The skin was replaced: load the section again from properties.
    virtual void reload_skin(Properties& properties) = 0;

    Properties& skin_properties() const { return properties_; }

private:
    Properties& properties_;
};

}  // namespace skin
