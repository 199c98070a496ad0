/*
 * Top-level window: a stacked layout first shows the asset gate, and when the gate reports the
 * assets ready it swaps in the game root, built from the same preference store and platform
 * services, and discards the gate. applyDarkScheme sets the application-wide style, palette and
 * font.
 */
#include "main_windows/quenlor_mud_app.h"

#include "downloadable_assets_service/windows_assets_gate.h"
#include "main_windows/game_root.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>

namespace quenlor {

// Only audio is given; the other platform services come from PlatformServices::withAudio.
QuenlorMudApp::QuenlorMudApp(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent)
    : QuenlorMudApp(store, platform::PlatformServices::withAudio(audio), parent) {}

QuenlorMudApp::QuenlorMudApp(platform::PreferenceStore& store, const platform::PlatformServices& services,
                             QWidget* parent)
    : QWidget(parent), m_store(store), m_services(services), m_stack(new QStackedLayout(this)) {
    setWindowTitle(QStringLiteral("Quenlor Zerode"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The gate checks for the asset pack first; the game root replaces it once the pack is present.
    m_gate = new WindowsAssetsGate(this);
    m_stack->addWidget(m_gate);
    connect(m_gate, &WindowsAssetsGate::assetsReady, this, &QuenlorMudApp::showGameRoot);
}

void QuenlorMudApp::showGameRoot() {
    // A second assetsReady is ignored once the root exists.
    if (m_gameRoot)
        return;
    m_gameRoot = new GameRoot(m_store, m_services, this);
    m_stack->addWidget(m_gameRoot);
    m_stack->setCurrentWidget(m_gameRoot);
    if (m_gate) {
        m_gate->hide();
        // Deleted later, not at once, because this slot runs inside the gate's own signal.
        m_gate->deleteLater();
        m_gate = nullptr;
    }
}

void QuenlorMudApp::applyDarkScheme() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x12, 0x14, 0x1A));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xEC));
    dark.setColor(QPalette::Base, QColor(0x0C, 0x0E, 0x13));
    dark.setColor(QPalette::AlternateBase, QColor(0x1A, 0x1D, 0x25));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xEC));
    dark.setColor(QPalette::Button, QColor(0x22, 0x26, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xEC));
    dark.setColor(QPalette::Highlight, QColor(0x44, 0x8A, 0xFF));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x1A, 0x1D, 0x25));
    dark.setColor(QPalette::ToolTipText, QColor(0xE8, 0xE8, 0xEC));
    // Alpha 110 of 255 leaves placeholder text about 43% opaque white.
    dark.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 110));
    QApplication::setPalette(dark);
    QFont font(QStringLiteral("JetBrains Mono NL"));
    // The families are tried in order; the generic monospace name and the style hint cover
    // machines without the first two.
    font.setFamilies({QStringLiteral("JetBrains Mono NL"), QStringLiteral("JetBrains Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10.5);
    QApplication::setFont(font);
}

} // namespace quenlor
