// Base of every scene object and component, with weak handles.
//
// Objects are registered in a slot table; a handle keeps (slot, generation) and
// resolves to null once its target was destroyed, even before the memory is
// released at the end of the frame.
#pragma once

#include <cstdint>
#include <vector>

struct ObjectId {
    uint32_t slot = 0;  // 0 is never used: a default id is empty
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // True from the moment Destroy was called on this object or an ancestor.
    bool IsDestroyed() const { return _destroyed; }

    // Looks an id up; null when the object is gone or marked destroyed.
    static Object* Resolve(ObjectId id);
    // The same, but also finds objects marked destroyed whose memory is not released yet.
    static Object* ResolveIncludingDestroyed(ObjectId id);

  protected:
    void MarkDestroyed();

  private:
    ObjectId _id;
    bool _destroyed = false;
};

// A weak reference to an Object of type T.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return _id == o._id; }
    void Reset() { _id = {}; }
    ObjectId Id() const { return _id; }

  private:
    ObjectId _id;
};
