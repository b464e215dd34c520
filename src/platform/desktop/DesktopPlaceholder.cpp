// The desktop back end is built here; until it lands this unit keeps the library non-empty.
namespace rt {
void desktopBackEndPlaceholder() {}
}  // namespace rt
