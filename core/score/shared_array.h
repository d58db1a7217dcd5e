// The container that makes a copy of a whole X-sheet cheap.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace movra {

/// An array with the meaning of a value, whose copies share their elements until one is changed.
template <class T>
class SharedArray {
public:
    SharedArray() = default;
    explicit SharedArray(std::vector<T> elements)
        : elements_(std::make_shared<std::vector<T>>(std::move(elements)))
    {}
    SharedArray(int count, const T& element) : SharedArray(std::vector<T>(count, element)) {}

    int Size() const { return static_cast<int>(View().size()); }
    const T& operator[](int index) const { return (*elements_)[index]; }

    /// The elements, until this array is next changed.
    std::span<const T> View() const { return elements_ ? *elements_ : std::span<const T>(); }

    /// The elements to change, until this array is next copied.
    std::vector<T>& Edit()
    {
        if (elements_.use_count() != 1)
            elements_ = std::make_shared<std::vector<T>>(View().begin(), View().end());
        return *elements_;
    }

    void Set(int index, T element) { Edit()[index] = std::move(element); }

    bool operator==(const SharedArray& other) const
    {
        return elements_ == other.elements_ || std::ranges::equal(View(), other.View());
    }

private:
    std::shared_ptr<std::vector<T>> elements_;
};

} // namespace movra
