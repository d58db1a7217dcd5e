// Keeps a program to one process for each user and display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace movra {

/// The first process's claim. It ends with its object, or with its process, however that ends.
class SingleInstance {
public:
    using Words = std::vector<std::string>;

    virtual ~SingleInstance() = default;

    /// Has `listener` told, from the event loop, of each later start and its words. Those that came
    /// before this call are not lost.
    virtual void Listen(std::function<void(const Words&)> listener) = 0;
};

/// Null when another process has the claim, and has been handed the words. Where no claim can be
/// made at all, every process counts as the first.
std::unique_ptr<SingleInstance> ClaimSingleInstance(const std::string& name,
                                                    const SingleInstance::Words& words);

} // namespace movra
