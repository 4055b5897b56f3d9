#pragma once
// What an input line does with its text after Enter.
struct InputLineOutcome {
    bool clear = false;  // empty the input line
    bool focus = false;  // give it the keyboard focus
    bool operator==(const InputLineOutcome&) const = default;
};
