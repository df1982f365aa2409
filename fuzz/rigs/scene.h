// What hostile content finds around it: characters of every kind, variables of every class, and files to load.
#pragma once

#include <map>
#include <string>

#include "support/action_builder.h"
#include "support/movie_builder.h"
#include "targets/targets.h"

/// A movie whose first frame has been shown. It holds the clips "clip", "clip.inner" and "other", the button "button"
/// and the text field "field", exports "Clip" and "Tone", and has set the variables of sceneVariables().
MovieBuilder furnishedMovie();

struct SceneVariable {
    const char* name;
    /// The class whose members suit it.
    const char* className;
};

std::span<const SceneVariable> sceneVariables();

/// By name: "child.swf", "picture.png", "tone.mp3" and "data.xml".
const std::map<std::string, Bytes>& sideFiles();

inline constexpr char kXmlText[] =
    "<?xml version='1.0'?><a b=\"1\" c='&amp;'><d>e &#233;</d> <!--f--><g/><![CDATA[h]]></a>";

Bytes bytesOf(std::string_view text);
