#pragma once
// The items of a combo box as Qt's item model: a view of the control's string
// list that converts a text only when Qt asks for it, so that a list of a
// million names costs Qt no item of its own. Internal to the Qt backend.
#include "platform/Classes.h"

#include <QAbstractListModel>

#include <optional>

class TQtItemsModel : public QAbstractListModel
{
public:
    TQtItemsModel(const TStrings& items, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // After any change of the list: Qt forgets what it asked so far.
    void Reset();
    // The list is going: from now on the model is empty.
    void Detach();

    // Whether the items run in the order of Qt's case-blind comparison, so
    // that a completer may search them by halves instead of reading every
    // item at every key. Found when first asked after a reset.
    bool InCaseBlindOrder() const;

private:
    const TStrings* items_;
    // The count of the last reset: what Qt was told.
    int rows_ = 0;
    mutable std::optional<bool> caseBlindOrder_;
};
