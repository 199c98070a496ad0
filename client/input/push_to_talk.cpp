/*
 * Drives push-to-talk: pressing the configured voice key saves, locks and empties the command line
 * and sends "voice listen"; releasing it gives the saved line back and sends "voice idle". Key
 * events come through pttKeyHandler or handleScreenKeyFallback, and a repeating poll ends the talk
 * once the key query no longer reports the key held, covering releases that never arrive. Every
 * effect goes through the host, which is told to rebuild whenever the talk starts or ends or the
 * settings change.
 */
#include "input/push_to_talk.h"

namespace quenlor {

namespace {
const QString kListen = QStringLiteral("voice listen");
const QString kIdle = QStringLiteral("voice idle");
} // namespace

PushToTalk::PushToTalk(PushToTalkHost& host, KeyPressedQuery isPressed,
                       std::unique_ptr<RepeatingTimer> pollTimer)
    : m_host(host), m_isPressed(std::move(isPressed)), m_pollTimer(std::move(pollTimer)) {
    // A null timer is replaced by a Qt one, so m_pollTimer is never null.
    if (!m_pollTimer)
        m_pollTimer = std::make_unique<QtRepeatingTimer>();
}

void PushToTalk::setSettings(const VoiceSettings& settings) {
    // Unchanged settings ask for no rebuild.
    if (m_settings == settings)
        return;
    m_settings = settings;
    m_host.markNeedsRebuild();
}

void PushToTalk::applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) {
    VoiceSettings next = m_settings;
    next.voiceEnabled = enabled;
    // An empty key name keeps the key already set.
    if (!pushKey.isEmpty())
        next.voicePushKey = pushKey;
    next.voiceAlwaysListen = alwaysListen;
    setSettings(next);
}

bool PushToTalk::isVoiceKey(const KeyIdentity& key) const {
    return quenlor::isVoiceKey(m_settings.voicePushKey, key);
}

bool PushToTalk::isPttKeyEvent(const KeyInput& input) const {
    return quenlor::isPttKeyEvent(m_settings.voicePushKey, input);
}

bool PushToTalk::showsMicrophone() const {
    return m_settings.voiceEnabled && (m_pttActive || m_settings.voiceAlwaysListen);
}

std::optional<QChar> PushToTalk::refusedCharacter() const {
    const QString p = m_settings.voicePushKey.trimmed();
    // The name is trimmed, so " v " refuses 'v'; a longer name refuses nothing.
    if (!listening() || p.size() != 1)
        return std::nullopt;
    return p.at(0);
}

void PushToTalk::beginTalking() {
    m_pttActive = true;
    m_pttInputLocked = true;
    // The line is saved before it is cleared, and locked so nothing typed during the talk lands in
    // it.
    m_pttSavedInput = m_host.commandLineText();
    m_host.markNeedsRebuild();
    m_host.setCommandLineLocked(true);
    m_host.clearCommandLine();
}

void PushToTalk::endTalking() {
    // Copied before the member is cleared, to be put back below.
    const QString saved = m_pttSavedInput;
    m_pttActive = false;
    m_pttInputLocked = false;
    m_pttSavedInput.clear();
    m_host.markNeedsRebuild();
    m_host.setCommandLineLocked(false);
    m_host.setCommandLineText(saved);
    m_host.sendCommandFromHotkey(kIdle);
}

bool PushToTalk::pttKeyHandler(const KeyInput& input) {
    if (!m_host.screenMounted() || !listening())
        return false;
    if (!isPttKeyEvent(input))
        return false;
    switch (input.action) {
    case KeyAction::Down:
        // A second press during a talk only gets consumed.
        if (!m_pttActive) {
            beginTalking();
            m_host.sendCommandFromHotkey(kListen);
            startPttKeyReleasePolling(input.key);
        }
        return true;
    case KeyAction::Up:
        stopPttKeyReleasePolling();
        if (m_pttActive)
            endTalking();
        return true;
    case KeyAction::Repeat:
        // Repeats are not consumed and go on to other handlers.
        return false;
    }
    return false;
}

bool PushToTalk::handleScreenKeyFallback(const KeyInput& input) {
    if (!listening() || !isVoiceKey(input.key))
        return false;
    if (input.action == KeyAction::Down && !m_pttActive) {
        beginTalking();
        m_host.focusCommandLine();
        m_host.sendCommandFromHotkey(kListen);
        // A talk started here must end even when its release is never seen.
        startPttKeyReleasePolling(input.key);
    } else if (input.action == KeyAction::Up && m_pttActive) {
        stopPttKeyReleasePolling();
        endTalking();
    }
    // Every event of the voice key is used here while listening, repeats included.
    return true;
}

void PushToTalk::startPttKeyReleasePolling(const KeyIdentity& key) {
    // Stopping first keeps a single poll running.
    stopPttKeyReleasePolling();
    m_pollTimer->start(kReleasePollMs, [this, key] {
        // With the screen gone the poll stops but the talk is left as it is.
        if (!m_host.screenMounted()) {
            stopPttKeyReleasePolling();
            return;
        }
        // Without a key query the key counts as released at the first tick, ending the talk.
        if (m_isPressed && m_isPressed(key))
            return;
        stopPttKeyReleasePolling();
        if (m_pttActive)
            endTalking();
    });
}

void PushToTalk::stopPttKeyReleasePolling() {
    m_pollTimer->stop();
}

} // namespace quenlor
