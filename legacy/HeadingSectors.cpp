/*
 * Looks up a heading in a table of sectors and scales that sector's fixed x and z split by the
 * speed.
 */
#include "legacy/HeadingSectors.h"

#include <cmath>

// Rows must stay in ascending order of from, starting at 0, because the lookup scans from the end.
const HeadingSectors::Sector HeadingSectors::kTable[kCount] = {
    {0, 0, 1},           {10, 0.17f, 0.83f},   {25, 0.35f, 0.65f},   {40, 0.5f, 0.5f},     {55, 0.65f, 0.35f},
    {70, 0.83f, 0.17f},  {85, 1, 0},           {100, 0.83f, -0.17f}, {115, 0.65f, -0.35f}, {130, 0.5f, -0.5f},
    {145, 0.35f, -0.65f}, {160, 0.17f, -0.83f}, {175, 0, -1},         {190, -0.17f, -0.83f}, {205, -0.35f, -0.65f},
    {220, -0.5f, -0.5f}, {235, -0.65f, -0.35f}, {250, -0.83f, -0.17f}, {265, -1, 0},         {280, -0.83f, 0.17f},
    {295, -0.65f, 0.35f}, {310, -0.5f, 0.5f},   {325, -0.35f, 0.65f}, {340, -0.17f, 0.85f}, {355, 0, 1},
};

engine::Vector3 HeadingSectors::Velocity(float heading, float speed) {
    if (heading < 0 || heading > 360) {
        heading = std::fmod(heading, 360.0f);
        if (heading < 0) heading += 360.0f;
    }
    // Heading 50 at speed 2 stops at the row from 40 and gives (1, 0, 1).
    int i = kCount - 1;
    while (i > 0 && heading < kTable[i].from) --i;
    return {kTable[i].x * speed, 0, kTable[i].z * speed};
}
