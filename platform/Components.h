#pragma once
// The base of everything that can be named, owned and placed on a form.
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <vector>

class EListError : public Exception
{
public:
    using Exception::Exception;
};

// Raises EListError for an index outside a list.
[[noreturn]] void RaiseListIndexError(int index);

// A component is owned by at most one other component. The owner keeps its
// components in the order they joined it and deletes them, in that order,
// when it is deleted itself; a component deleted earlier leaves its owner's
// list. A component without owner belongs to whoever created it.
//
// An owner calls BeforeDestruction on each component right before deleting
// it, while the whole object still exists; Free does the same for a component
// deleted by hand.
class TComponent
{
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The name of the most derived class, as the class library spells it.
    virtual AnsiString ClassName() const { return "TComponent"; }

    const AnsiString& Name() const noexcept { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }

    TComponent* Owner() const noexcept { return owner_; }
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Index outside 0 to ComponentCount()-1 raises EListError.
    TComponent* Components(int index) const;

    // Moves component into this one's list (out of its previous owner's).
    void InsertComponent(TComponent* component);
    // The caller takes over ownership.
    void RemoveComponent(TComponent* component);
    // Deletes every owned component, first to last.
    void DestroyComponents();

    // Runs before the destructor of the most derived class (forms fire their
    // destroy event here).
    virtual void BeforeDestruction() {}

private:
    AnsiString name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};

// BeforeDestruction, then delete.
void Free(TComponent* component);
