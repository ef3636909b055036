/*
 * Binds the sprite renderer's field names to its members, so the registry can reach them by the
 * names listed here.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void RegisterRenderTypes()
{
    Registry::Define<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

} // namespace zorvane::engine
