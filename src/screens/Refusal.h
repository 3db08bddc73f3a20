#pragma once

#include <string>

namespace engine {
class Node;
}

// A press the game refuses says why: the refused widget shakes briefly, the refusal sound
// plays and a short text in the player's language shows for a moment, over everything else of
// the running scene: above the widget, else below it, where it covers nothing beside the widget
// and stays on screen; where neither place is free, over the widget in place of its labels and
// of what is drawn between them, beside the pictures that stay (a coin).
// What the press would have done still does not happen; that is the caller's part.
class Refusal {
public:
    // The text's node in the running scene while it shows.
    static constexpr const char* kTextName = "Text_refusal";
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kTextSeconds = 1.8f;

    // `key` is a text table key; a "{}" in its text is replaced by `value`. `widget` may be
    // null (nothing shakes, the text shows in the middle of the screen).
    static void refuse(engine::Node* widget, const std::string& key, const std::string& value = {});
    // With no life left, refuses the press on `widget` saying when the next life comes.
    static void refuseWithoutLife(engine::Node* widget);
    // Only the text, said by `widget` (or in the middle) for a moment, as a refusal says it.
    static void say(engine::Node* widget, const std::string& text);
    // The text of `key` in the player's language with its "{}" replaced by `value`.
    static std::string text(const std::string& key, const std::string& value = {});
    // The refusal text on screen now, or "" when none shows.
    static std::string shownText();
};
