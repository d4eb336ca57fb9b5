#pragma once
// Where the key and pad focus starts on each panel: its main button (the
// ship shown in the shipyard is bought, the first mission is chosen, a
// question's safe answer, the pause panel's continue). Panels not named
// here start on their first button in reading order.
namespace panelfocus {
void Register();
}
