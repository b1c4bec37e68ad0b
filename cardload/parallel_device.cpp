// The Linux parallel-port device (ppdev): the port is claimed while open and released on every
// way out, and the data and control registers are written through its ioctls.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "printer_port.h"

namespace cardload {

namespace {

// Keeps one claimed port descriptor for the object's lifetime and turns each register write into
// one ioctl, with a failed call becoming a PortError worded from errno. The constructor opens
// before it claims. If it throws, the destructor does not run, so it has to close the descriptor
// itself.
class ParallelDevice : public PrinterPort {
public:
    explicit ParallelDevice(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) throw PortError(Describe("cannot open"));
        if (::ioctl(fd_, PPCLAIM) != 0) {
            // The message is built before close, which may change the errno that Describe reads.
            const std::string message = Describe("cannot claim");
            ::close(fd_);
            throw PortError(message);
        }
    }
    ~ParallelDevice() override {
        ::ioctl(fd_, PPRELEASE);
        ::close(fd_);
    }
    // A copy would release and close the same descriptor a second time.
    ParallelDevice(const ParallelDevice&) = delete;
    ParallelDevice& operator=(const ParallelDevice&) = delete;

    void WriteData(std::uint8_t value) override { Write(PPWDATA, value, "data"); }
    void WriteControl(std::uint8_t value) override { Write(PPWCONTROL, value, "control"); }

private:
    void Write(unsigned long request, std::uint8_t value, const char* what) {
        // The ioctl takes the address of the byte, not its value.
        unsigned char byte = value;
        if (::ioctl(fd_, request, &byte) != 0)
            throw PortError(Describe((std::string("cannot write the ") + what + " register of").c_str()));
    }
    std::string Describe(const char* action) const {
        // errno is saved first, because the library calls below may change it.
        const int error = errno;
        std::string reason = std::strerror(error);
        if (error == ENOENT || error == ENXIO || error == ENODEV) reason = "no parallel port there";
        if (error == EBUSY) reason = "the port is busy";
        return "Printer port: " + std::string(action) + " " + path_ + ": " + reason;
    }

    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenParallelDevice(const std::string& path) {
    return std::make_unique<ParallelDevice>(path);
}

}  // namespace cardload
