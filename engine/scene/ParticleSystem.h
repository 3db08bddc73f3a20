#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A small emitter. Particles live in the system's own space, start at its origin (plus the
// position variance) and move by speed along angle (degrees counter-clockwise from +x), pulled
// by gravity. Randomness comes from engine::Random, so seeded runs repeat. The system updates
// itself from a per-frame callback while running; a frame in which it has particles is drawn.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    static ParticleSystem* create();
    bool init() override;

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float life = 0;  // seconds left
        float totalLife = 0;
        Color4B startColor;
        Color4B endColor;
        float startSize = 0;
        float endSize = 0;
        // Derived for drawing.
        Color4B color;
        float size = 0;
    };

    // Restarts emission from zero (clears living particles).
    void resetSystem();
    // A system emits from the moment it is made unless told to wait: after setAutoStart(false)
    // it emits nothing, and auto-remove leaves it alone, until resetSystem() (a burst meant for
    // later). setAutoStart(true) on a waiting system starts it.
    void setAutoStart(bool start);
    bool isAutoStart() const { return autoStart_; }
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setTotalParticles(unsigned count) { totalParticles_ = count; }
    unsigned getTotalParticles() const { return totalParticles_; }
    // Particles per second; 0 emits totalParticles / life.
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const;
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setGravity(Vec2 gravity) { gravity_ = gravity; }
    Vec2 getGravity() const { return gravity_; }
    void setPosVar(Vec2 variance) { posVar_ = variance; }
    Vec2 getPosVar() const { return posVar_; }
    void setStartColor(Color4B color) { startColor_ = color; }
    Color4B getStartColor() const { return startColor_; }
    void setEndColor(Color4B color) { endColor_ = color; }
    Color4B getEndColor() const { return endColor_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The whole texture as the particle image.
    void setTexture(Texture* texture);
    // When set, the system removes itself from its parent once it has stopped and its last
    // particle has died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Advances the simulation; called every frame while running.
    void update(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;
    // Where the living particles are, around the system's own position.
    Rect getDrawRect() const override;

protected:
    ParticleSystem() = default;

private:
    void emit();

    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoStart_ = true;
    bool waiting_ = false;  // made stopped and never started yet
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float duration_ = kDurationInfinity;
    unsigned totalParticles_ = 50;
    float emissionRate_ = 0;
    float life_ = 1;
    float lifeVar_ = 0;
    float speed_ = 100;
    float speedVar_ = 0;
    float angle_ = 90;
    float angleVar_ = 0;
    Vec2 gravity_;
    Vec2 posVar_;
    Color4B startColor_{255, 255, 255, 255};
    Color4B endColor_{255, 255, 255, 0};
    float startSize_ = 16;
    float startSizeVar_ = 0;
    float endSize_ = 16;
    bool autoRemove_ = false;
    RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
