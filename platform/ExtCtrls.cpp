/*
 * Labeled edits create their bound label and move it with the edit's parent; radio groups report
 * item changes.
 */
#include "platform/ExtCtrls.h"

TLabeledEdit::TLabeledEdit(TComponent* owner) : TCustomEdit(owner), label_(new TBoundLabel(this)) {}

void TLabeledEdit::SetParent(TWinControl* parent)
{
    TCustomEdit::SetParent(parent);
    label_->SetParent(parent);
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner)
{
    // Any change to the items counts as a content change.
    items_.OnChange = [this] { Changed(TControlChange::Content); };
}
