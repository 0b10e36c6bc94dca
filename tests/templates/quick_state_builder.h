#pragma once

#include "templates/organ_table.h"
#include "templates/quick_state.h"

#include <string>

// Builds quick template states for composer tests: ticked organs with their
// selection strings, as the user would leave them after confirming the lists.
class StateBuilder {
public:
    StateBuilder& tick(int box)
    {
        if (box == hc::templates::kPleuralEffusionBox)
            m_state.pleuralEffusion = true;
        else if (box == hc::templates::kAscitesBox)
            m_state.ascites = true;
        else
            m_state.ticked[box] = true;
        return *this;
    }
    StateBuilder& select(int organ, std::string selection)
    {
        m_state.ticked[organ] = true;
        m_state.selection[organ] = std::move(selection);
        return *this;
    }
    const hc::templates::QuickState& state() const { return m_state; }
    operator const hc::templates::QuickState&() const { return m_state; }

private:
    hc::templates::QuickState m_state;
};
