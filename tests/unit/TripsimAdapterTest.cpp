// The simulator's adapter mode: the command interpreter on tables of
// transcripts, the car's parameters and codes, the command line, and one
// conversation with the built program through a pseudo-terminal.
#include "tripsim/Elm327.h"
#include "tripsim/ObdCar.h"
#include "tripsim/Options.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using tripsim::CarValues;
using tripsim::Elm327;
using tripsim::ObdCar;

// 3000 r/min, 80 km/h, 88 degrees, 12 degrees advance, 12.4 V, 7.5 L/h,
// 321 km since the codes were cleared.
CarValues exampleValues()
{
    CarValues v;
    v.engineSpeed = 3000;
    v.vehicleSpeed = 80;
    v.coolant = 88;
    v.advance = 12;
    v.batteryVoltage = 12.4;
    v.fuelRate = 7.5;
    v.distance = 1000;
    return v;
}

struct Car {
    explicit Car(std::set<std::uint8_t> pids = tripsim::kDefaultPids) : obd(std::move(pids))
    {
        obd.setValues(exampleValues());
        obd.setDistanceSinceClear(321);
        obd.setStoredCodes({0x0133, 0x0301, 0xC100});  // P0133 P0301 U0100
        obd.setPendingCodes({0x0171});                 // P0171
    }
    ObdCar obd;
    Elm327 elm{obd};
};

struct Step {
    const char *command;
    const char *answer;  // all the adapter sends: echo, search line, answer, prompt
};

void runTranscript(Car &car, std::initializer_list<Step> steps)
{
    int row = 0;
    for (const Step &step : steps) {
        EXPECT_EQ(car.elm.handle(step.command).all(), step.answer)
            << "row " << row << ": " << step.command;
        ++row;
    }
}

const char *const kVinHeadersOff =
    "014\r0: 49 02 01 4C 53 56\r1: 41 42 34 42 52 33 4B\r2: 4E 31 32 33 34 35 36\r\r>";

TEST(TripsimAdapter, EchoSpacesHeadersAndValues)
{
    Car car;
    runTranscript(car,
                  {
                      {"ATZ", "ATZ\r\rELM327 v1.5\r\r>"},
                      // The first request searches for the protocol; both controllers
                      // answer 01 00, the second one giving only the vehicle speed.
                      {"0100", "0100\rSEARCHING...\r41 00 08 1D 00 01\r41 00 00 08 00 00\r\r>"},
                      {"0100", "0100\r41 00 08 1D 00 01\r41 00 00 08 00 00\r\r>"},
                      {"atE0", "atE0\rOK\r\r>"},
                      {"010C", "41 0C 2E E0\r\r>"},
                      {"01 0d", "41 0D 50\r41 0D 50\r\r>"},
                      {"010D1", "41 0D 50\r\r>"},  // counted: the first answer only
                      {"0105", "41 05 80\r\r>"},
                      {"010E", "41 0E 98\r\r>"},
                      {"0110", "41 10 08 EA\r\r>"},  // 7.5 L/h x 0.745 kg/L x 14.7 = 22.82 g/s
                      {"0142", "41 42 30 70\r\r>"},
                      {"0131", "41 31 01 41\r\r>"},
                      {"0120", "41 20 00 00 80 01\r\r>"},
                      {"0140", "41 40 40 00 00 00\r\r>"},
                      {"015E", "NO DATA\r\r>"},
                      {"0160", "NO DATA\r\r>"},
                      {"0101", "NO DATA\r\r>"},
                      {"010C0D", "41 0C 2E E0 0D 50\r41 0D 50\r\r>"},
                      {"ATS0", "OK\r\r>"},
                      {"010C", "410C2EE0\r\r>"},
                      {"ATH1", "OK\r\r>"},
                      {"010C", "7E804410C2EE0\r\r>"},
                      {"ATS1", "OK\r\r>"},
                      {"010D", "7E8 03 41 0D 50\r7E9 03 41 0D 50\r\r>"},
                      {"ATL1", "OK\r\n\r\n>"},
                      {"ATRV", "12.4V\r\n\r\n>"},
                      {"ATL0", "OK\r\r>"},
                      {"", "OK\r\r>"},  // an empty line repeats the last command
                      {"ATDP", "AUTO, ISO 15765-4 (CAN 11/500)\r\r>"},
                      {"ATDPN", "A6\r\r>"},
                      {"ATI", "ELM327 v1.5\r\r>"},
                      {"ATMA", "?\r\r>"},
                      {"01G0", "?\r\r>"},
                      {"010", "?\r\r>"},
                      {"0100000000000000", "?\r\r>"},
                  });
}

TEST(TripsimAdapter, CodesMultiFrameVinAndClear)
{
    Car car;
    runTranscript(
        car, {
                 {"ATE0", "ATE0\rOK\r\r>"},
                 // Three codes take 8 bytes: a first and a consecutive frame.
                 {"03", "SEARCHING...\r008\r0: 43 03 01 33 03 01\r1: C1 00 00 00 00 00 00\r\r>"},
                 {"07", "47 01 01 71\r\r>"},
                 {"0902", kVinHeadersOff},
                 {"0900", "49 00 40 00 00 00\r\r>"},
                 {"0904", "NO DATA\r\r>"},
                 {"ATH1", "OK\r\r>"},
                 {"03", "7E8 10 08 43 03 01 33 03 01\r7E8 21 C1 00 00 00 00 00 00\r\r>"},
                 {"0902",
                  "7E8 10 14 49 02 01 4C 53 56\r7E8 21 41 42 34 42 52 33 4B\r"
                  "7E8 22 4E 31 32 33 34 35 36\r\r>"},
                 {"ATH0", "OK\r\r>"},
                 {"04", "44\r\r>"},
                 {"03", "43 00\r\r>"},
                 {"07", "47 00\r\r>"},
                 {"0131", "41 31 00 00\r\r>"},  // the distance since clearing starts again
                 {"ATS0", "OK\r\r>"},
                 {"0902", "014\r0:4902014C5356\r1:4142344252334B\r2:4E313233343536\r\r>"},
             });

    // Two codes still fit one frame.
    Car two;
    two.obd.setStoredCodes({0x0133, 0x0301});
    runTranscript(two, {{"ATSP6", "ATSP6\rOK\r\r>"}, {"03", "03\r43 02 01 33 03 01\r\r>"}});
}

TEST(TripsimAdapter, ResetRestoresDefaults)
{
    Car car;
    runTranscript(car, {
                           {"ATE0", "ATE0\rOK\r\r>"},
                           {"ATH1", "OK\r\r>"},
                           {"ATS0", "OK\r\r>"},
                           {"ATL1", "OK\r\n\r\n>"},
                           {"ATSP8", "OK\r\n\r\n>"},
                           {"010C", "CAN ERROR\r\n\r\n>"},
                           {"ATSP3", "OK\r\n\r\n>"},
                           {"010C", "BUS INIT: ...ERROR\r\n\r\n>"},
                           {"0100", "BUS INIT: ...ERROR\r\n\r\n>"},
                           {"ATZ", "\rELM327 v1.5\r\r>"},  // the banner already under the defaults
                           // Echo on, line feeds off, spaces on, headers off, automatic search.
                           {"010C", "010C\rSEARCHING...\r41 0C 2E E0\r\r>"},
                           {"ATDP", "ATDP\rAUTO, ISO 15765-4 (CAN 11/500)\r\r>"},
                           {"ATD", "ATD\rOK\r\r>"},
                           {"ATDP", "ATDP\rAUTO\r\r>"},
                       });
}

// Ignition off: every request, whatever it asks, is UNABLE TO CONNECT, and
// an automatic search starts again each time; AT commands still work.
TEST(TripsimAdapter, UnableToConnectWithTheIgnitionOff)
{
    Car car;
    car.obd.setReachable(false);
    runTranscript(car, {
                           {"ATE0", "ATE0\rOK\r\r>"},
                           {"010C", "SEARCHING...\rUNABLE TO CONNECT\r\r>"},
                           {"03", "SEARCHING...\rUNABLE TO CONNECT\r\r>"},
                           {"ATRV", "12.4V\r\r>"},
                           {"ATDP", "AUTO\r\r>"},
                           {"ATSP6", "OK\r\r>"},
                           {"0100", "UNABLE TO CONNECT\r\r>"},
                           {"ATSP0", "OK\r\r>"},
                       });
    car.obd.setReachable(true);
    runTranscript(car, {{"010D", "SEARCHING...\r41 0D 50\r41 0D 50\r\r>"}});
    EXPECT_EQ(car.obd.storedCodes().size(), 3u) << "a failed request cleared nothing";
}

struct PidCase {
    const char *name;
    void (*change)(CarValues &);
    const char *request;
    const char *answer;
};

// The standard's scalings at their limits, and the air mass of a fuel rate.
TEST(TripsimAdapter, ParametersAreScaledAndKeptInRange)
{
    const PidCase cases[] = {
        {"idle", [](CarValues &v) { v.engineSpeed = 812.6; }, "010C", "41 0C 0C B2"},
        {"rpm max", [](CarValues &v) { v.engineSpeed = 20000; }, "010C", "41 0C FF FF"},
        {"speed max", [](CarValues &v) { v.vehicleSpeed = 300; }, "010D1", "41 0D FF"},
        {"cold", [](CarValues &v) { v.coolant = -50; }, "0105", "41 05 00"},
        {"hot", [](CarValues &v) { v.coolant = 215; }, "0105", "41 05 FF"},
        {"retarded", [](CarValues &v) { v.advance = -1.5; }, "010E", "41 0E 7D"},
        {"fuel cut", [](CarValues &v) { v.fuelRate = 0; }, "0110", "41 10 00 00"},
        // 1 L/h: 0.745 kg/h = 0.20694 g/s of fuel, x 14.7 = 3.042 g/s of air.
        {"air of 1 L/h", [](CarValues &v) { v.fuelRate = 1; }, "0110", "41 10 01 30"},
        {"fuel rate", [](CarValues &v) { v.fuelRate = 1.23; }, "015E", "41 5E 00 19"},
        {"cranking", [](CarValues &v) { v.batteryVoltage = 11.6; }, "0142", "41 42 2D 50"},
    };
    for (const PidCase &c : cases) {
        Car car({0x0C, 0x0D, 0x05, 0x0E, 0x10, 0x42, 0x5E});
        CarValues values = exampleValues();
        c.change(values);
        car.obd.setValues(values);
        car.elm.handle("ATE0");
        car.elm.handle("ATSP6");
        EXPECT_EQ(car.elm.handle(c.request).text, std::string(c.answer) + "\r\r>") << c.name;
    }
    // With 5E the bitmap of 41-60 says so.
    Car withRate({0x0C, 0x0D, 0x42, 0x5E});
    EXPECT_EQ(withRate.elm.handle("0140").text, "41 40 40 00 00 04\r\r>");
    EXPECT_EQ(withRate.elm.handle("0100").text, "41 00 00 18 00 01\r41 00 00 08 00 00\r\r>");
    EXPECT_EQ(withRate.elm.handle("0120").text, "41 20 00 00 00 01\r\r>");
}

TEST(TripsimAdapter, TroubleCodeTexts)
{
    const std::pair<const char *, std::uint16_t> codes[] = {{"P0133", 0x0133},
                                                            {"C0123", 0x4123},
                                                            {"B1234", 0x9234},
                                                            {"U0100", 0xC100},
                                                            {"P2A0F", 0x2A0F}};
    for (const auto &[text, value] : codes) {
        EXPECT_EQ(tripsim::parseTroubleCode(text), value) << text;
        EXPECT_EQ(tripsim::troubleCodeText(value), text);
    }
    for (const char *bad : {"P4133", "X0133", "P013", "P01G3", "P01333", ""})
        EXPECT_FALSE(tripsim::parseTroubleCode(bad)) << bad;
    EXPECT_EQ(tripsim::parseTroubleCode("p0a1f"), 0x0A1F);
}

// The codes the car draws are codes of the program's OBD-II tables.
TEST(TripsimAdapter, DrawnCodesAreCodesOfTheFaultTables)
{
    std::set<std::string> table;
    for (const auto &entry : std::filesystem::directory_iterator(ORDAVIA_DATA_DIR "/db")) {
        if (entry.path().filename().string().rfind("obd2_", 0) != 0) continue;
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) table.insert(line.substr(0, line.find('\t')));
    }
    ASSERT_GT(table.size(), 2000u);
    ASSERT_GE(tripsim::simulatedTroubleCodes().size(), 4u);
    for (std::uint16_t code : tripsim::simulatedTroubleCodes())
        EXPECT_TRUE(table.count(tripsim::troubleCodeText(code))) << tripsim::troubleCodeText(code);
}

struct ArgsCase {
    std::vector<std::string_view> args;
    const char *errorPart;  // empty: accepted
};

TEST(TripsimAdapter, CommandLine)
{
    const ArgsCase cases[] = {
        {{"--elm327", "--pty"}, ""},
        {{"--elm327",
          "--device",
          "/dev/ttyUSB0",
          "--pids",
          "0C,0D,5E",
          "--stored-codes",
          "P0133,U0100",
          "--pending-codes",
          "none",
          "--garbage",
          "0.1",
          "--stall",
          "0.01",
          "--stall-seconds",
          "8",
          "--lost-prompt",
          "0.05",
          "--search-seconds",
          "0",
          "--answer-ms",
          "20",
          "--ignition-on-after",
          "10"},
         ""},
        {{"--elm327"}, "--pty or --device"},
        {{"--elm327", "--file", "x", "--frames", "1"}, "trip-computer mode"},
        {{"--elm327", "--pty", "--noise", "0.1"}, "trip-computer mode"},
        {{"--elm327", "--pty", "--start", "08:00"}, "trip-computer mode"},
        {{"--pty", "--garbage", "0.1"}, "needs --elm327"},
        {{"--pty", "--ignition-off"}, "needs --elm327"},
        {{"--elm327", "--pty", "--pids", "0C,07"}, "list of parameters"},
        {{"--elm327", "--pty", "--pids", "0C,"}, "list of parameters"},
        {{"--elm327", "--pty", "--stored-codes", "P0133,X1"}, "trouble codes"},
        {{"--elm327", "--pty", "--stall", "2"}, "0 to 1"},
        {{"--elm327", "--pty", "--search-seconds", "-1"}, "seconds"},
        {{"--elm327", "--pty", "--answer-ms", "x"}, "ms"},
    };
    for (const auto &c : cases) {
        const auto parsed = tripsim::parseOptions(c.args);
        if (*c.errorPart) {
            EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos)
                << c.args.size() << " args: " << parsed.error;
        } else {
            EXPECT_EQ(parsed.error, "") << c.args.size() << " args";
        }
    }
    EXPECT_EQ(tripsim::parseOptions(cases[0].args).options.baud, 38400);
    EXPECT_EQ(tripsim::parseOptions({"--pty"}).options.baud, 1200);
    const auto o = tripsim::parseOptions(cases[1].args).options.elm;
    EXPECT_TRUE(o.enabled);
    EXPECT_EQ(o.pids, (std::set<std::uint8_t>{0x0C, 0x0D, 0x5E}));
    EXPECT_EQ(o.stored, (std::vector<std::uint16_t>{0x0133, 0xC100}));
    EXPECT_EQ(o.pending, std::vector<std::uint16_t>{});
    EXPECT_EQ(o.ignitionOnAfter, 10.0);
    const auto rate = tripsim::parseOptions({"--elm327", "--pty", "--fuel-rate"}).options.elm;
    EXPECT_TRUE(rate.pids.count(0x5E));
}

// The built simulator in adapter mode on a pseudo-terminal, opened raw.
class AdapterProcess {
public:
    explicit AdapterProcess(const QStringList &extra)
    {
        m_sim.start(QStringLiteral(TRIPSIM_PATH),
                    QStringList{"--elm327", "--pty", "--seed", "3"} + extra);
        if (!m_sim.waitForStarted(5000) || !m_sim.waitForReadyRead(5000)) return;
        const QByteArray device = m_sim.readLine().trimmed();
        m_fd = ::open(device.constData(), O_RDWR | O_NOCTTY);
        if (m_fd < 0) return;
        termios t{};
        tcgetattr(m_fd, &t);
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
    }
    ~AdapterProcess()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_sim.terminate();
        m_sim.waitForFinished(5000);
    }
    bool isOpen() const { return m_fd >= 0; }
    /// What the simulator said on stderr, for a failure's message.
    std::string errors() { return m_sim.readAllStandardError().toStdString(); }
    int stop()
    {
        m_sim.terminate();
        return m_sim.waitForFinished(5000) ? m_sim.exitCode() : -1;
    }

    // Sends a command and reads until @p done says the answer is complete,
    // or a few seconds pass.
    template <typename Done>
    std::string ask(const std::string &command, Done done)
    {
        const std::string line = command + "\r";
        EXPECT_EQ(::write(m_fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end && !done(got)) {
            pollfd ready{m_fd, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    std::string ask(const std::string &command)
    {
        return ask(command,
                   [](const std::string &got) { return !got.empty() && got.back() == '>'; });
    }

private:
    QProcess m_sim;
    int m_fd = -1;
};

// A reset, echo off and an engine speed, each answer ending in the prompt.
TEST(TripsimAdapter, AnswersThroughAPseudoTerminal)
{
    AdapterProcess adapter({"--search-seconds", "0.2"});
    ASSERT_TRUE(adapter.isOpen()) << adapter.errors();
    EXPECT_EQ(adapter.ask("ATZ"), "ATZ\r\rELM327 v1.5\r\r>");
    EXPECT_EQ(adapter.ask("ATE0"), "ATE0\rOK\r\r>");
    const std::string speed = adapter.ask("010C");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        speed, m, std::regex("SEARCHING...\r41 0C ([0-9A-F]{2}) ([0-9A-F]{2})\r\r>")))
        << speed;
    const int rpm = (std::stoi(m[1], nullptr, 16) * 256 + std::stoi(m[2], nullptr, 16)) / 4;
    EXPECT_LE(rpm, 7000);
    EXPECT_EQ(adapter.ask("03").substr(0, 4), "008\r") << "three drawn codes in two frames";
    EXPECT_EQ(adapter.stop(), 0);
}

// Faults strike requests to the car only: garbage before the answer and no
// prompt after it, while AT commands keep theirs.
TEST(TripsimAdapter, GarbageAndALostPromptThroughAPseudoTerminal)
{
    AdapterProcess adapter({"--search-seconds", "0", "--garbage", "1", "--lost-prompt", "1"});
    ASSERT_TRUE(adapter.isOpen()) << adapter.errors();
    EXPECT_EQ(adapter.ask("ATE0"), "ATE0\rOK\r\r>");
    // The answer is complete at its blank line; then nothing more comes.
    const auto settled = std::make_shared<std::chrono::steady_clock::time_point>();
    const std::string answer = adapter.ask("010D1", [settled](const std::string &got) {
        const auto now = std::chrono::steady_clock::now();
        if (got.find("\r\r") == std::string::npos) return false;
        if (*settled == std::chrono::steady_clock::time_point{}) *settled = now;
        return now - *settled > std::chrono::milliseconds(300);
    });
    EXPECT_TRUE(
        std::regex_match(answer, std::regex("SEARCHING...\r[^>]{1,8}41 0D [0-9A-F]{2}\r\r")))
        << answer;
    EXPECT_EQ(adapter.ask("ATI"), "ELM327 v1.5\r\r>");
}

}  // namespace
