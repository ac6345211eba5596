#pragma once
// Room for a view table's entries: as many as a model within the original's
// limits can have, made more at start-up where the model (under --large)
// has more, and never again while the loop runs.

#include <algorithm>
#include <memory>
#include <new>

namespace tervok {

template <typename T>
class TableRoom {
  public:
    explicit TableRoom(int entries) : store_(new T[entries]()), capacity_(entries) {}
    // A copy has room of its own with the same entries (the program never
    // copies a table; tests keep one to compare with).
    TableRoom(const TableRoom& other) : TableRoom(other.capacity_) {
        std::copy(other.begin(), other.end(), begin());
    }
    TableRoom& operator=(const TableRoom& other) {
        if (this != &other) {
            TableRoom copy(other);
            store_ = std::move(copy.store_);
            capacity_ = copy.capacity_;
        }
        return *this;
    }

    // Room for `entries`, where that is more than there is; false, the room
    // as it was, where the memory cannot be had.
    bool makeRoom(int entries) {
        if (entries <= capacity_) {
            return true;
        }
        std::unique_ptr<T[]> grown{new (std::nothrow) T[entries]()};
        if (!grown) {
            return false;
        }
        store_ = std::move(grown);
        capacity_ = entries;
        return true;
    }

    int capacity() const { return capacity_; }
    T* data() { return store_.get(); }
    const T* data() const { return store_.get(); }
    T& operator[](int i) { return store_[i]; }
    const T& operator[](int i) const { return store_[i]; }
    T* begin() { return data(); }
    T* end() { return data() + capacity_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + capacity_; }

  private:
    std::unique_ptr<T[]> store_;
    int capacity_;
};

} // namespace tervok
