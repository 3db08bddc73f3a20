/*
 * Declares the parallel action, whose children share one target and one clock.
 */
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs actions at the same time; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More*... more) {
        return createWithVector({first, more...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    // Retains each action without a null check, so the list must be filtered first; `duration`
    // must be that of the longest.
    explicit Spawn(std::vector<FiniteTimeAction*> actions, float duration);
    ~Spawn() override;

private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    // Same indexes as actions_; true once that child was stopped in this run.
    std::vector<bool> finished_;
};

}  // namespace engine
