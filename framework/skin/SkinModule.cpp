// The skin and widget toolkit: node trees built from skin files.
namespace skin_module {
int version() {
    return 1;
}
}  // namespace skin_module
