#pragma once

#include <cstddef>
#include <memory>

namespace zorvane::engine {

// Base of everything a scene holds (objects and components). Each carries a shared
// life cell that weak references read, so a reference to a destroyed thing reads as
// "no live object" from the moment it is destroyed, before its memory goes away.
class Object {
public:
    struct Cell {
        Object* target = nullptr;
        bool destroyed = false;
    };

    Object() : m_cell(std::make_shared<Cell>(Cell{this, false})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_cell->target = nullptr; }

    [[nodiscard]] bool IsAlive() const { return !m_cell->destroyed; }
    [[nodiscard]] const std::shared_ptr<Cell>& LifeCell() const { return m_cell; }

protected:
    void MarkDestroyed() { m_cell->destroyed = true; }

private:
    std::shared_ptr<Cell> m_cell;
};

// A weak reference to an object or component. Reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    void Reset(T* target = nullptr)
    {
        m_ptr = target;
        m_cell = target ? static_cast<const Object*>(target)->LifeCell() : nullptr;
    }

    [[nodiscard]] T* Get() const { return (m_cell && m_cell->target && !m_cell->destroyed) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True once assigned, even if the target has since been destroyed.
    [[nodiscard]] bool IsAssigned() const { return m_cell != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<Object::Cell> m_cell;
};

} // namespace zorvane::engine
