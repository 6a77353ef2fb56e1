/*
 * The factor multiplies the current values, so calls add up: 2 and then 0.5 restores the starting
 * size, while after 0 no later factor brings it back.
 */
#include "widgets/ParticleScaling.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/ParticleSystem.h"

QD_REGISTER_COMPONENT(ParticleScaling)

void ParticleScaling::SetScale(float scale) {
    std::vector<ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) {
        ps->SetScalingMode(ParticleSystem::ScalingMode::Local);
        ps->renderer.lengthScale *= scale;
        ps->renderer.velocityScale *= scale;
        ps->transform().localScale *= scale;
    }
}
