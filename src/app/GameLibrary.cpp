// The game library's anchor: keeps the library non-empty while subsystems are added.
namespace game {
int libraryVersion() {
    return 1;
}
} // namespace game
