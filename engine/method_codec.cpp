// Placeholder until the method codec lands.
namespace engine { int codecVersion() { return 1; } }
