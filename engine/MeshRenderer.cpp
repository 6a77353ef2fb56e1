/*
 * Registers the MeshRenderer component type; its methods are inline in the header.
 */
#include "engine/MeshRenderer.h"

#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(MeshRenderer)
