#pragma once
// A component's plain fields declared once, by their scene-file name, so that
// reading a scene entry and writing a dump cannot drift apart:
//
//   static constexpr engine::Field<AudioSource> kFields[] = {
//       {"loop", &AudioSource::loop}, {"playOnAwake", &AudioSource::playOnAwake, engine::kNotDumped}};
//   ReadFields(settings, *this, kFields);   // in Deserialize
//   DumpFields(json, *this, kFields);       // in DumpExtra
//
// A field's default is its member initializer: an absent key keeps it, as
// Settings::Read does. Fields read or written some other way (a clip loaded
// from its path, a state worked out) stay hand-written beside the table.
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/scene/Settings.h"

namespace engine {

inline constexpr bool kNotDumped = false;

template <class C>
struct Field {
    using Member = std::variant<bool C::*, int C::*, float C::*, std::string C::*>;
    const char* name;
    Member member;
    bool dumped = true;  // kNotDumped: read from scenes, left out of dumps
};

template <class C, size_t N>
void ReadFields(const Settings& s, C& c, const Field<C> (&fields)[N]) {
    for (const Field<C>& f : fields) std::visit([&](auto m) { s.Read(f.name, c.*m); }, f.member);
}

template <class C, size_t N>
void DumpFields(nlohmann::json& j, const C& c, const Field<C> (&fields)[N]) {
    for (const Field<C>& f : fields)
        if (f.dumped) std::visit([&](auto m) { j[f.name] = c.*m; }, f.member);
}

}  // namespace engine
