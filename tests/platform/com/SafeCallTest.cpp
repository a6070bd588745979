/*
 * Follows exceptions across an interface call made under the safecall convention. TThrower raises
 * a different exception for each mode, its SafeCallException turns that into an HRESULT plus error
 * info, and the caller sees an EOleException rebuilt from the two. The other tests cover which
 * exceptions count as silent, and how an interfaced object counts references and answers queries.
 */
#include <gtest/gtest.h>

#include "platform/com/ComObject.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

namespace {

struct IThrower : IUnknown {
  OV_INTERFACE_ID("{6C1F0E0A-0B7A-4C58-9E1D-2E4C0B1A0001}")
  virtual int Run(int mode) = 0;
};

// Answers each mode with a kind of exception, through the safecall convention.
class TThrower : public TImplements<TInterfacedObject, IThrower> {
  OV_CLASS(TThrower, TInterfacedObject)
 public:
  int Run(int mode) override {
    return SafeCall([&]() -> int {
      switch (mode) {
        case 0: return 42;
        case 1: throw EAbort(QStringLiteral("quiet"));
        case 2: throw EOleSysError(QStringLiteral("coded"), CONNECT_E_NOCONNECTION, 7);
        case 3: throw EConvertError(QStringLiteral("bad text"), 9);
        default: throw std::runtime_error("not ours");
      }
    });
  }
  // Rethrowing the stored exception is how its type is recovered. An Exception leaves its message
  // and help context in the error info; anything else falls to the last handler, which sets no
  // info and keeps E_UNEXPECTED.
  HRESULT SafeCallException(const std::exception_ptr& error) override {
    HRESULT result = E_UNEXPECTED;
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      SetErrorInfo(TErrorInfo{e.Message(), ClassName(), {}, e.HelpContext(), {}});
      // The silent check comes first, so EAbort gets the silent code. An EOleSysError passes on
      // its own code, and an EConvertError matches neither and stays E_UNEXPECTED.
      if (IsSilentExceptionObject(e)) result = SilentExceptionErrorCode;
      else if (auto* ole = dynamic_cast<const EOleSysError*>(&e)) result = ole->ErrorCode();
    } catch (...) {
    }
    return result;
  }
};

}  // namespace

TEST(SafeCallTest, ExceptionsReachTheCallerAsCodedOleExceptions) {
  ComPtr<IThrower> thrower(new TThrower);
  EXPECT_EQ(thrower->Run(0), 42);

  struct Case { int mode; HRESULT code; const char* message; bool silent; };
  // Mode 4 reaches the default branch and throws a std::runtime_error. Its text is lost because no
  // error info was set, so the message is the one for E_UNEXPECTED.
  const Case cases[] = {
      {1, SilentExceptionErrorCode, "quiet", true},
      {2, CONNECT_E_NOCONNECTION, "coded", false},
      {3, E_UNEXPECTED, "bad text", false},
      {4, E_UNEXPECTED, "Catastrophic failure", false},
  };
  for (const Case& c : cases) {
    try {
      thrower->Run(c.mode);
      ADD_FAILURE() << c.mode;
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.mode;
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.mode;
      // current_exception refers to the caught exception only while this handler runs, so the
      // check has to stay inside it.
      EXPECT_EQ(IsSilentException(std::current_exception()), c.silent) << c.mode;
    }
    EXPECT_FALSE(TakeErrorInfo().has_value()) << "error info is taken by the caller";
  }
}

TEST(SafeCallTest, SilentExceptionsAreAbortsByNameOrTheSilentCode) {
  EXPECT_TRUE(IsSilentExceptionObject(EAbort()));
  EXPECT_TRUE(IsSilentExceptionObject(EOleException(QString(), SilentExceptionErrorCode)));
  EXPECT_FALSE(IsSilentExceptionObject(EOleException(QString(), E_FAIL)));
  EXPECT_FALSE(IsSilentExceptionObject(Exception(QStringLiteral("x"))));
  EXPECT_FALSE(IsSilentException(std::make_exception_ptr(std::runtime_error("x"))));
  // An HRESULT is signed and this one has its top bit set, hence the cast before comparing.
  EXPECT_EQ(uint32_t(SilentExceptionErrorCode), 0x80400000u);
}

TEST(SafeCallTest, InterfacedObjectsCountAndAnswerTheirInterfaces) {
  auto* object = new TThrower;
  ComPtr<IThrower> thrower(object);
  EXPECT_EQ(object->RefCount(), 1);
  ComPtr<IUnknown> unknown = thrower.Query<IUnknown>();
  EXPECT_EQ(object->RefCount(), 2);
  // Asking for IUnknown through any interface gives the object's one identity pointer.
  EXPECT_EQ(unknown.get(), object->GetUnknown());
  EXPECT_EQ(unknown.Query<IThrower>().get(), thrower.get());
  EXPECT_FALSE(unknown.Query<IDispatch>());
}
