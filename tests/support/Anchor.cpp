// Keeps the test support library non-empty.
namespace testsupport {
int anchor() { return 0; }
} // namespace testsupport
