// Anchor for the resource library that carries every folder's schema scripts.
namespace zalp {
int schemaResourcesAnchor() { return 0; }
} // namespace zalp
