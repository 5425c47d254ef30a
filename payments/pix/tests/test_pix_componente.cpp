// The PIX component: receiver rules, the log, BR Codes from the receiver, binding to a provider.
#include "payments/pix/TZUDaPixCD.h"
#include "payments/pix/TZUDaBRCode.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ErroPix.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using kiv::payments::pix::testes::erroDe;
using kiv::platform::Decimal;

namespace {

// The smallest provider that can be created: it supplies just the class name, which the binding
// test expects to find in the log lines.
class PspQualquer : public TZUDaPSP {
protected:
    QString ClassName() const override { return QStringLiteral("TZUDaPSPQualquer"); }
};

} // namespace

TEST(PixComponente, ReceiverRules)
{
    TZUDaPixRecebedor r;
    // Surrounding blanks and accents are removed and the text is cut at 25 characters, the BR Code
    // limit for a merchant name: "Comercio de Pecas Automot" is exactly 25 long.
    r.SetNome(QStringLiteral("  Comércio de Peças Automotivas Ltda  "));
    EXPECT_EQ(r.Nome(), QStringLiteral("Comercio de Pecas Automot"));
    r.SetCidade(QStringLiteral("São Paulo"));
    EXPECT_EQ(r.Cidade(), QStringLiteral("Sao Paulo"));
    r.SetCEP(QStringLiteral("01310-100"));
    EXPECT_EQ(r.CEP(), QStringLiteral("01310100"));
    // Makes sure the validator does reject "XX". With an empty message the next comparison would
    // also pass for a setter that checks nothing.
    ASSERT_FALSE(kiv::fiscal::ValidarUF(QStringLiteral("XX")).isEmpty());
    EXPECT_EQ(erroDe([&] { r.SetUF(QStringLiteral("XX")); }), kiv::fiscal::ValidarUF(QStringLiteral("XX")));
    // An empty state is accepted, which lets the field be cleared.
    EXPECT_EQ(erroDe([&] { r.SetUF(QString()); }), QString());
    // Zero is allowed as "no category", although it lies outside the range named in the message;
    // 100 and 9999 are the two ends of that range.
    for (int mcc : {0, 100, 9999})
        EXPECT_EQ(erroDe([&] { r.SetCodCategoriaComerciante(mcc); }), QString()) << mcc;
    // The nearest values outside the range, 99 and 10000, and a negative one, which must not pass
    // as if it were zero.
    for (int mcc : {99, 10000, -1})
        EXPECT_EQ(erroDe([&] { r.SetCodCategoriaComerciante(mcc); }), QStringLiteral("MCC fora da Faixa, 0100-9999"))
            << mcc;
}

TEST(PixComponente, CodesFromTheReceiver)
{
    TZUDaPixCD cd;
    // Missing data is gathered into one message with a line break after each item, so the user
    // sees both gaps at once instead of one per attempt.
    EXPECT_EQ(erroDe([&] { (void)cd.GerarQRCodeDinamico(QStringLiteral("pix.example.com/qr/1"), {}, {}); }),
              QStringLiteral("Nome do Recebedor não informado\nCidade do Recebedor não informada\n"));
    cd.Recebedor.SetNome(QStringLiteral("LOJA"));
    EXPECT_EQ(erroDe([&] { (void)cd.GerarQRCodeDinamico(QStringLiteral("pix.example.com/qr/1"), {}, {}); }),
              QStringLiteral("Cidade do Recebedor não informada\n"));
    // The name is filled in by now, so the message lists the city and the key "x", which fails the
    // key check.
    EXPECT_EQ(erroDe([&] { (void)cd.GerarQRCodeEstatico(QStringLiteral("x"), Decimal(1)); }),
              QStringLiteral("Cidade do Recebedor não informada\nChave Pix inválida\n"));
    // This overload receives no key and complains about the missing provider. The city is still
    // missing too, yet it is not mentioned, so the provider is checked first.
    EXPECT_EQ(erroDe([&] { (void)cd.GerarQRCodeEstatico(Decimal(1)); }),
              QStringLiteral("Componente ZUDaPSP não atribuido"));

    cd.Recebedor.SetCidade(QStringLiteral("Porto Alegre"));
    cd.Recebedor.SetCEP(QStringLiteral("90010-000"));
    TZUDaPIXQRCodeEstatico lido;
    // The generated text is read back by a second object, so the fields below are checked as a
    // payer's application would find them, not as they were set.
    lido.SetAsString(cd.GerarQRCodeEstatico(QStringLiteral("12345678909"), Decimal::parse(u"12.5")));
    EXPECT_EQ(lido.PixKey(), QStringLiteral("12345678909"));
    EXPECT_EQ(lido.MerchantName(), QStringLiteral("LOJA"));
    EXPECT_EQ(lido.PostalCode(), QStringLiteral("90010000"));
    EXPECT_EQ(lido.TransactionAmount(), Decimal::parse(u"12.50"));
    // No txid was passed, and the code then carries "***", the BR Code mark for a payment without
    // an identifier.
    EXPECT_EQ(lido.TxId(), QStringLiteral("***"));
    EXPECT_EQ(erroDe([&] { lido.ValidateCRC(); }), QString());

    TZUDaPIXQRCodeDinamico din;
    din.SetAsString(cd.GerarQRCodeDinamico(QStringLiteral("pix.example.com/qr/v2/9d36"), {}, {}));
    EXPECT_EQ(din.URL(), QStringLiteral("pix.example.com/qr/v2/9d36"));
    // A dynamic code leaves the amount to the charge behind its location, so it reads back as
    // zero. The category is zero because the receiver has none set.
    EXPECT_TRUE(din.TransactionAmount().isZero());
    EXPECT_EQ(din.MerchantCategoryCode(), 0);
}

TEST(PixComponente, LogAndBinding)
{
    QTemporaryDir dir;
    TZUDaPixCD cd;
    cd.ArqLOG = dir.filePath(QStringLiteral("pix.log"));
    cd.RegistrarLog(QStringLiteral("nivel um"), 1);
    // With the level the component starts with, a level 1 line is written and a level 2 line is
    // dropped, as the file content below confirms.
    cd.RegistrarLog(QStringLiteral("nivel dois"), 2);
    QStringList vistas;
    // The handler sees a line before it reaches the file, and setting tratado to true keeps it
    // out. It is installed after the first two lines, so vistas holds just the third.
    cd.QuandoGravarLog = [&](const QString& l, bool& tratado) {
        vistas << l;
        tratado = l.contains(u"tratada");
    };
    cd.RegistrarLog(QStringLiteral("linha tratada"), 1);
    QFile f(cd.ArqLOG);
    // Opened without text mode, so the "\r\n" line ends reach the comparison unchanged on every
    // platform.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(log.contains(u" - nivel um\r\n"));
    EXPECT_FALSE(log.contains(u"nivel dois"));
    EXPECT_FALSE(log.contains(u"tratada"));
    EXPECT_EQ(vistas, QStringList{QStringLiteral("linha tratada")});

    // Binding: the provider follows its component, moves away from another, and is forgotten when destroyed.
    vistas.clear();
    int alteracoes = 0;
    cd.OnQuandoAlterarPSP = [&] { ++alteracoes; };
    auto psp = std::make_unique<PspQualquer>();
    psp->Nome = QStringLiteral("ZUDaPSP1");
    cd.SetPSP(psp.get());
    EXPECT_EQ(psp->ZUDaPixCD(), &cd);
    // Setting the provider that is already bound does nothing: the counter stays at 1 and there is
    // no second log line.
    cd.SetPSP(psp.get());
    EXPECT_EQ(alteracoes, 1);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Atribuindo PSP: TZUDaPSPQualquer, Nome: ZUDaPSP1")});

    TZUDaPixCD outro;
    // A provider belongs to one component at a time. Taking it here must also clear the pointer
    // held by cd, or both would go on using it.
    outro.SetPSP(psp.get());
    EXPECT_EQ(cd.PSP(), nullptr);
    EXPECT_EQ(psp->ZUDaPixCD(), &outro);
    outro.SetPSP(psp.get());
    cd.SetPSP(psp.get());
    EXPECT_EQ(outro.PSP(), nullptr);
    // The component holds a plain pointer and does not own the provider, so the provider's
    // destruction has to unbind it; otherwise cd would keep a dangling pointer.
    psp.reset();
    EXPECT_EQ(cd.PSP(), nullptr);
    // The derived class name is expected even though the provider is being destroyed. A virtual
    // call made from the base destructor no longer reaches PspQualquer, so the name has to be
    // obtained before that point.
    EXPECT_EQ(vistas.last(), QStringLiteral("Removendo PSP: TZUDaPSPQualquer, Nome: ZUDaPSP1"));
}
