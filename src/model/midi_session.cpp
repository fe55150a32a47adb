/*
 * Incoming messages are pulled, not pushed: the input port's Message signal only starts a loop
 * that drains its queue, and each message is recorded, echoed when THRU is on and then announced.
 * Clicks, Note Offs and THRU's ordinary messages go out through send(), which keeps the last
 * acceptable one for the Note Offs that reuse its values. Sending calls use() first, so the
 * first-use hook can open the ports before anything goes out.
 */
#include "model/midi_session.h"

namespace tempolan {

MidiSession::MidiSession(MidiBackend& backend, QObject* parent)
    : QObject(parent), in_(new MIDIInput(backend, this)), out_(new MIDIOutput(backend, this)) {
    connect(in_, &MIDIInput::Message, this, &MidiSession::takeInput);
    connect(in_, &MIDIInput::Error, this, &MidiSession::inputError);
}

MidiSession::~MidiSession() = default;

void MidiSession::use() {
    if (used_) return;
    // Set before the hook runs: a hook that itself calls startInput() or outputOpen() comes back
    // here and returns instead of running again.
    used_ = true;
    if (firstUse_) firstUse_();
}

// ---- Devices ------------------------------------------------------------------------------

QStringList MidiSession::outputNames() {
    QStringList names;
    const int count = out_->deviceCount();
    // The list starts at device -1, so a row is its device number plus one: with two devices there
    // are three names, and device 1 is in row 2 counted from 0.
    for (int d = -1; d < count; ++d) names << out_->deviceName(d);
    return names;
}

QStringList MidiSession::inputNames() {
    QStringList names;
    const int count = in_->deviceCount();
    for (int d = 0; d < count; ++d) names << in_->deviceName(d);
    return names;
}

void MidiSession::openOutput(int device) {
    out_->close();
    out_->selectDevice(device);
    out_->open();
}

void MidiSession::chooseOutput(int device) {
    if (out_->device() != -1 && !out_->isOpen()) return;
    openOutput(device);
}

void MidiSession::openInput(int device) {
    in_->close();
    in_->selectDevice(device);
    in_->open();
    emit inputDeviceChosen();
}

void MidiSession::startInput() {
    use();
    in_->start();
}

void MidiSession::stopInput() {
    in_->stop();
}

void MidiSession::closePorts() {
    in_->stop();
    in_->close();
    out_->close();
}

void MidiSession::totalReset() {
    // The Note Offs and the reset go out before the ports close, since a closed output sends
    // nothing.
    allNotesOff(0);
    out_->reset();
    closePorts();
}

bool MidiSession::outputOpen() {
    use();
    return out_->isOpen();
}

// ---- Sending ------------------------------------------------------------------------------

void MidiSession::send(const MidiMessage& message, std::int64_t dueNs) {
    use();
    // One the output refuses (a value out of range) never goes out, so it is not the last sent.
    if (!ShortMessage(message.status, message.data1, message.data2).empty()) lastSent_ = message;
    out_->send(message.status, message.data1, message.data2, dueNs);
}

void MidiSession::sendRealtime(int status, std::int64_t dueNs) {
    // The range is tested first, so a status that is not real-time never sets off the first-use
    // hook, which outputOpen() may run.
    if (status < 0xF8 || status > 0xFF || !outputOpen()) return;
    out_->send(status, 0, 0, dueNs);
}

void MidiSession::playClick(bool downbeat, std::int64_t dueNs) {
    const MidiClick c = click(downbeat);
    // 144 is Note On for channel 0; on channel 9 the status is 144 + 9 = 153.
    send({144 + channel_, c.note, c.velocity}, dueNs);
}

void MidiSession::endClick(bool downbeat) {
    const MidiClick c = click(downbeat);
    send({128 + channel_, c.note, c.velocity});
}

void MidiSession::allNotesOff(int channel) {
    use();
    const int velocity = lastSent_.data2;
    // These go through send(), so afterwards the last message sent is the Note Off for note 127,
    // and releaseLastNote() would release that note.
    for (int note = 0; note <= 127; ++note) send({128 + channel, note, velocity});
}

void MidiSession::releaseLastNote(int channel) {
    use();
    send({128 + channel, lastSent_.data1, lastSent_.data2});
}

// ---- Receiving ----------------------------------------------------------------------------

void MidiSession::takeInput() {
    while (in_->waitingCount() > 0) {
        const MidiMessage m{in_->currentStatus(), in_->currentData1(), in_->currentData2()};
        lastReceived_ = m;
        if (m.status >= 0xF8) {
            // A real-time byte passes between the messages: the last message sent stays.
            if (thru_ && (!realtimeThru_ || realtimeThru_(m.status))) out_->send(m.status, 0, 0);
            emit realtimeMessage(m.status, in_->currentTimeNs(), in_->currentClockNs());
        } else if (thru_) {
            send(m);
        }
        emit messageReceived(m);
        if (m.status >= 128 && m.status <= 159) emit noteMessage(m.status, m.data1, m.data2);
        // Discarded last, because the current... readings above, the two times included, belong to
        // the message at the head of the queue.
        in_->discard();
    }
}

void MidiSession::inputError(int code, const QString& text) {
    inputErrorCode_ = code;
    inputErrorText_ = text;
    // Codes 0 and 8 are still recorded above, but not announced.
    if (code != 0 && code != 8) emit inputFailed(code, text);
}

}  // namespace tempolan
