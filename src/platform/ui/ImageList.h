#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>

namespace quorvel::ui {

// Pictures by key for the nodes of a tree view and the items of a list view.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}

    void Add(const QString& key, const QIcon& picture) { m_images.insert(key, picture); }
    bool Contains(const QString& key) const { return m_images.contains(key); }
    // The picture of a key; an empty icon for a key the list does not hold.
    QIcon Picture(const QString& key) const { return m_images.value(key); }
    int Count() const { return static_cast<int>(m_images.size()); }

private:
    QHash<QString, QIcon> m_images;
};

} // namespace quorvel::ui
