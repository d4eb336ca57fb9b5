#pragma once
#include "visual/ModifiedShadow.h"

// A round UI text outline: rings of shadow copies out to the effect distance,
// each ring with more samples than the one inside it and turned half a step
// on odd rings, so the copies do not line up.
//
// Scene settings: "circleCount" (at least 1, default 2), "firstSample" (at
// least 2, default 4), "sampleIncrement" (at least 1, default 2), besides those of Shadow.
class CircleOutline : public ModifiedShadow {
public:
    int circleCount() const { return m_circleCount; }
    int firstSample() const { return m_firstSample; }
    int sampleIncrement() const { return m_sampleIncrement; }
    // Each stores the value raised to its minimum; the text is rebuilt.
    void SetCircleCount(int value);
    void SetFirstSample(int value);
    void SetSampleIncrement(int value);

    void Deserialize(const engine::Settings& s) override;
    void ModifyVertices(std::vector<engine::UIVertex>& verts) override;

private:
    int m_circleCount = 2;
    int m_firstSample = 4;
    int m_sampleIncrement = 2;
};
