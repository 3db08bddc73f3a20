#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs actions one after the other. The time left over when one finishes carries into the
// next, and instant actions take no time, so a call-back after a delay of d runs in the frame
// in which d has elapsed. Null entries are skipped (and logged).
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More*... more) {
        return createWithVector({first, more...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    explicit Sequence(std::vector<FiniteTimeAction*> actions, float duration);
    ~Sequence() override;

private:
    enum class ChildState : unsigned char { Waiting, Running, Finished };
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<float> starts_;
    std::vector<ChildState> states_;
};

}  // namespace engine
