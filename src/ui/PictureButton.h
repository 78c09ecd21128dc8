#pragma once
// A button drawn as one picture in every state, carrying an identifier set after creation (the
// card panel's title banner).
#include <QAbstractButton>
#include <QPixmap>

namespace ombrel::ui {

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr) : QAbstractButton(parent) {}

    // Shows the picture and takes its size.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    void setIdentifier(int id) { m_identifier = id; }
    int identifier() const { return m_identifier; }

    QSize sizeHint() const override { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_identifier = 0;
};

} // namespace ombrel::ui
