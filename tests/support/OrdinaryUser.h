#pragma once
// Permission cases. The tests run as root, whom no file mode stops, so a case
// that needs "the user may not write this" runs its work in a forked child
// that drops to an ordinary user (nobody) first; run as an ordinary user
// already, the child keeps that user.
#include <functional>
#include <string>

namespace testing_support
{

// Hands the tree at path (files, folders and links) to the ordinary user,
// so that the child may enter and, where the modes say so, write it. Does
// nothing when the tests do not run as root.
void GiveToOrdinaryUser(const std::string& path);

// The answer of work, run in a child as the ordinary user. The child must
// not use the test framework; a child that cannot drop to that user or
// dies fails the current test and answers false.
bool RunAsOrdinaryUser(const std::function<bool()>& work);

} // namespace testing_support
