#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an ELM327-compatible OBD-II adapter sends back, split into answers
// and read into messages. The adapter ends every answer with its prompt
// ">", and only with it: an answer may arrive over several reads, and its
// lines may end in CR, CR LF or LF. Adapters and their clones differ: the
// command may be echoed, bytes may or may not be spaced, letters may be
// lower case, a controller's header may lead each line, a protocol search
// may print "SEARCHING..." or "BUS INIT: ...OK" first, several controllers
// may answer one request, and long answers come in numbered ISO-TP frames.

/// Collects received bytes into answers, each ending at the prompt.
class ElmAnswerReader {
public:
    /// Adds received bytes. NUL bytes, which some adapters send after a
    /// reset, are dropped.
    void push(std::string_view bytes);
    /// The next complete answer, without its prompt; none while the prompt
    /// has not come.
    std::optional<std::string> take();
    /// Forgets what came without a prompt (after a timeout).
    void clear() { m_pending.clear(); }
    bool hasPartial() const { return !m_pending.empty(); }

private:
    std::string m_pending;
};

/// How an answer reads as a whole.
enum class ElmStatus {
    Data,             ///< one or more messages of data
    Ok,               ///< "OK"
    Text,             ///< other text: a banner, a voltage, or garbage
    Empty,            ///< nothing but the prompt
    NoData,           ///< "NO DATA": no controller answered
    Unknown,          ///< "?": the command is not understood
    Stopped,          ///< "STOPPED": the command was interrupted
    UnableToConnect,  ///< "UNABLE TO CONNECT" or a failed bus init: no protocol found
    CanError,         ///< "CAN ERROR"
    BufferFull,       ///< "BUFFER FULL"
    DataError,        ///< "<DATA ERROR", "<RX ERROR": a damaged line
    BusError,         ///< "BUS ERROR", "BUS BUSY", "FB ERROR"
    Error,            ///< "ERROR" and the adapter's other complaints
};

/// One controller's whole answer: the bytes from the service's response
/// byte on (0x41 for service 01), frames joined and headers removed.
struct ObdMessage {
    std::string ecu;  ///< the sender's header ("7E8"), or empty when headers are off
    std::vector<std::uint8_t> bytes;
    bool can = false;  ///< known to come from a CAN bus (header or ISO-TP frames)
};

struct ElmAnswer {
    ElmStatus status = ElmStatus::Empty;
    /// The lines that are not echo, search progress or data, upper case.
    std::vector<std::string> textLines;
    std::vector<ObdMessage> messages;
};

/// Reads @p text, one answer without its prompt, to the command @p command
/// (as sent, without CR). For an OBD request (hexadecimal digits: service
/// then parameter) the lines are read as messages to it.
ElmAnswer parseAnswer(std::string_view text, std::string_view command);

/// The message of the controller whose answer counts: the engine
/// controller's (7E8, or 29-bit ...10), else the lowest 7Ex, else the first.
/// Only messages starting with @p prefix are looked at.
const ObdMessage *chosenMessage(const ElmAnswer &answer, const std::vector<std::uint8_t> &prefix);

/// The data bytes of service 01 parameter @p pid, after "41 pid", from the
/// controller whose answer counts; none when no controller gave them.
std::optional<std::vector<std::uint8_t>> currentData(const ElmAnswer &answer, std::uint8_t pid);
