/*
 * Simulates a stream or burst of short-lived particles and draws each as a square. Entering the
 * scene schedules update, which each frame ages the particles, drops the dead ones, emits new ones
 * while active_ holds, and may finally take the system out of its parent. draw and getDrawRect
 * only read the positions and sizes that emit and update leave behind, offset by the anchor point.
 * waiting_ marks a system held back by setAutoStart(false), which keeps an idle, empty system from
 * counting as finished.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {

constexpr const char* kUpdateKey = "engine.particles";

// Uniform in [-1, 1] from engine::Random, so tests that seed it see the same particles.
float randomMinus1To1() {
    // A remainder of 0 gives -1, 10000 gives 0 and 20000 gives 1, so both ends can occur.
    return static_cast<float>(engine::Random::next() % 20001) / 10000.0f - 1.0f;
}

std::uint8_t clampChannel(float value) {
    // Clamping comes before the narrowing cast, so 260 becomes 255 instead of wrapping to 4.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Color4B lerp(Color4B a, Color4B b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return clampChannel(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return Color4B{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

ParticleSystem* ParticleSystem::create() {
    return initAndAutorelease(new ParticleSystem());
}

bool ParticleSystem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Entering again while the key is still scheduled adds no second callback.
    if (!isScheduled(kUpdateKey))
        schedule([this](float dt) { update(dt); }, kUpdateKey);
}

float ParticleSystem::getEmissionRate() const {
    if (emissionRate_ > 0)
        return emissionRate_;
    // 50 particles with a life of 1 second give 50 per second, enough to replace particles as they
    // die. A life of 0 gives rate 0, and update then emits nothing.
    return life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0.0f;
}

void ParticleSystem::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    pictureChanged();
}

void ParticleSystem::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(nullptr);
        return;
    }
    setSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                          static_cast<float>(texture->getPixelsHigh()))));
}

void ParticleSystem::resetSystem() {
    // Tested before the clear, because afterwards nothing would tell that particles vanished from
    // the picture.
    if (!particles_.empty())
        pictureChanged();
    waiting_ = false;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::setAutoStart(bool start) {
    autoStart_ = start;
    if (start) {
        // A system that is not waiting is left as it is, so its living particles are not cleared.
        if (waiting_)
            resetSystem();
        return;
    }
    waiting_ = true;
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    Particle p;
    // A variance larger than the life would go negative, so it stops at 0. Such a particle still
    // lasts until the next update, because emission follows the removal of dead ones.
    p.totalLife = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    p.life = p.totalLife;
    p.position = Vec2(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());
    const float angle = (angle_ + angleVar_ * randomMinus1To1()) * std::numbers::pi_v<float> / 180;
    // A variance larger than the speed can make this negative, which sends the particle the
    // opposite way.
    const float speed = speed_ + speedVar_ * randomMinus1To1();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.startColor = startColor_;
    p.endColor = endColor_;
    p.startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    // A negative end size means no change of size: the particle keeps its own start size, variance
    // included.
    p.endSize = endSize_ < 0 ? p.startSize : endSize_;
    p.color = p.startColor;
    p.size = p.startSize;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Asked before ageing, so the frame in which the last particles die is redrawn without them.
    if (!particles_.empty())
        pictureChanged();
    // Living particles age first, so one born in this frame starts at age zero.
    for (Particle& p : particles_) {
        p.life -= dt;
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        // Runs from 0 at birth to 1 at death: 0.25 seconds left of 1 gives 0.75. The max holds it
        // at 1 when dt overshoots the end, and a zero total life skips the division.
        const float t = p.totalLife > 0 ? 1.0f - std::max(0.0f, p.life) / p.totalLife : 1.0f;
        p.color = lerp(p.startColor, p.endColor, t);
        p.size = p.startSize + (p.endSize - p.startSize) * t;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
    if (active_) {
        const float rate = getEmissionRate();
        if (rate > 0) {
            // Time left over carries into the next frame: at 50 per second, a dt of 0.05 emits two
            // particles and keeps about 0.01.
            emitCounter_ += dt;
            const float every = 1.0f / rate;
            // The epsilon keeps float sums of frame times from dropping an emission.
            while (emitCounter_ + 1e-6f >= every && particles_.size() < totalParticles_) {
                emit();
                pictureChanged();
                emitCounter_ -= every;
            }
            // A full system does not save up emissions for later.
            if (particles_.size() >= totalParticles_)
                emitCounter_ = 0;
        }
        elapsed_ += dt;
        // Checked after emission, so even a duration of 0 gets one update in which to emit. A
        // negative duration never runs out.
        if (duration_ >= 0 && elapsed_ + 1e-6f >= duration_)
            stopSystem();
    }
    if (!active_ && !waiting_ && particles_.empty() && autoRemove_ && getParent()) {
        // Last statement: removal may delete this system.
        removeFromParentAndCleanup(true);
    }
}

Rect ParticleSystem::getDrawRect() const {
    const Vec2 centre = getAnchorPointInPoints();
    if (particles_.empty())
        return Rect(centre, Size());
    // Bounds start at the first particle, not the anchor, so a group that has drifted away does
    // not stretch the rectangle back to it.
    float minX = centre.x + particles_[0].position.x, maxX = minX;
    float minY = centre.y + particles_[0].position.y, maxY = minY;
    for (const Particle& p : particles_) {
        const float half = p.size / 2;
        minX = std::min(minX, centre.x + p.position.x - half);
        maxX = std::max(maxX, centre.x + p.position.x + half);
        minY = std::min(minY, centre.y + p.position.y - half);
        maxY = std::max(maxY, centre.y + p.position.y + half);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                          std::uint8_t opacity) {
    // Particles are spread around the system's own position, the anchor of its content box.
    const Vec2 centre = getAnchorPointInPoints();
    for (const Particle& p : particles_) {
        const float half = p.size / 2;
        const Vec2 c = centre + p.position;
        std::array<Vec2, 4> corners{nodeToWorld.apply({c.x - half, c.y - half}),
                                    nodeToWorld.apply({c.x + half, c.y - half}),
                                    nodeToWorld.apply({c.x + half, c.y + half}),
                                    nodeToWorld.apply({c.x - half, c.y + half})};
        Color4B color = p.color;
        // Multiplied as unsigned and divided by 255, so full opacity leaves alpha unchanged and
        // 128 with 128 gives 64.
        color.a = static_cast<std::uint8_t>(static_cast<unsigned>(color.a) * opacity / 255);
        if (frame_ && frame_->getTexture()) {
            renderer.drawTexturedQuad(*frame_->getTexture(), frame_->getRectInPixels(), corners,
                                      color);
        } else {
            renderer.drawColoredQuad(corners, color);
        }
    }
}

}  // namespace engine
