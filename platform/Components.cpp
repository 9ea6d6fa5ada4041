#include "platform/Components.h"

#include <algorithm>

void RaiseListIndexError(int index)
{
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty())
    {
        TComponent* first = components_.front();
        first->BeforeDestruction();
        components_.erase(components_.begin());
        first->owner_ = nullptr;
        delete first;
    }
}

void Free(TComponent* component)
{
    if (component == nullptr)
        return;
    component->BeforeDestruction();
    delete component;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        RaiseListIndexError(index);
    return components_[static_cast<std::size_t>(index)];
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component == nullptr || component->owner_ == this)
        return;
    if (component->owner_ != nullptr)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto found = std::find(components_.begin(), components_.end(), component);
    if (found == components_.end())
        return;
    components_.erase(found);
    component->owner_ = nullptr;
}
