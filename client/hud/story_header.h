#pragma once

#include "hud/party_rules.h"
#include "hud/portraits_image.h"
#include "hud/scaled_picture_cache.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace quenlor {

// The top-left corner of the screen: the player banner (portrait, name and subtitle on the title
// plate) and, to its right, one small card per group member with portrait, health bar and name. It
// ignores the pointer, so clicks reach the panels under it, and sizes itself to what it shows.
class StoryHeader : public QWidget {
    Q_OBJECT
  public:
    explicit StoryHeader(QWidget* parent = nullptr);

    void setState(const PlayerBannerModel& banner, const QList<GroupMemberModel>& group, double uiScale);
    void setAssetResolver(AssetFileResolver resolver);

    const PlayerBannerModel& banner() const { return m_banner; }
    const QList<GroupMemberModel>& group() const { return m_group; }

    // Geometry of the painted parts, in widget coordinates; empty when not shown.
    QRectF bannerRect() const;
    QRectF portraitRect() const;
    QRectF textColumnRect() const;
    QRectF groupCardRect(int index) const;
    QRectF groupPortraitRect(int index) const;
    QRectF groupBarRect(int index) const;
    const AssetImageWithFallbacks& bannerPortrait() const { return m_portrait; }
    const AssetImageWithFallbacks* groupPortrait(int index) const;
    // The subtitle's font after shrinking it to the column.
    QFont subtitleFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double x() const { return m_uiScale; }
    double u() const { return 0.75 * m_uiScale; }
    double portraitSide() const { return 1.02 * 110 * u(); }
    double groupMaxHeight() const { return 158 * u(); }
    double groupPortraitSide() const;
    QSizeF groupCardSize() const;
    QFont nameFont() const;
    void reload();
    void resizeToContent();
    void paintBanner(QPainter& p) const;
    void paintGroupCard(QPainter& p, int index) const;
    // Draws banner and cards into m_painted at the widget's size and pixel ratio.
    void repaintPicture(double pixelRatio);

    PlayerBannerModel m_banner;
    QList<GroupMemberModel> m_group;
    double m_uiScale = 1.0;
    AssetFileResolver m_resolver;
    AssetImageWithFallbacks m_portrait;
    QList<AssetImageWithFallbacks> m_groupPortraits;
    mutable ScaledPictureCache m_pictures;
    // The header as last drawn: the panels under it repaint many times a second while what it shows
    // changes rarely, so a paint is one picture copy until the state changes.
    QPixmap m_painted;
    bool m_paintedStale = true;
};

} // namespace quenlor
