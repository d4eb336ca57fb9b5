#pragma once
// Battle and interface sounds that belong to no effect object: a shot
// leaving, wood struck, a ship going down, a button pressed. Each is an
// "effect" of the effects table by name, whose sound id leads to a file of
// the effect sound table; it plays once at the stored volume and mute, from
// one source of the scene ("EffectSounds"). A name sounds at most once a
// frame, so a salvo of ten shots is one report, not ten stacked.
#include <string>

class EffectSound {
public:
    // The sound file the table gives the effect (under sound/Effects/), or "" with no entry.
    static std::string SoundFor(const std::string& effect);
    // Plays the effect's sound; false when it has none or already sounded this frame.
    static bool Play(const std::string& effect);
};
