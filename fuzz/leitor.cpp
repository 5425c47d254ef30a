// Replies of the tax authorities and processed files read by tag without a tree (TLeitor), as the
// protocol of a note is found in a reply.
#include "FuzzTarget.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TLeitor.h"

#include <QBuffer>

using namespace kiv::fiscal;
using T = TZUDaTipoCampo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = kiv::fuzz::bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TLeitor leitor;
    try {
        leitor.CarregarArquivo(buffer);
        (void)leitor.rCampo(T::tcInt, QStringLiteral("cStat"));
        (void)leitor.rCampo(T::tcStr, QStringLiteral("xMotivo"));
        (void)leitor.rAtributo(QStringLiteral("versao"), QStringLiteral("retConsSitNFe"));
        for (int i = 1; i <= 3; ++i) {
            if (leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), i).isEmpty())
                break;
            leitor.GroupStore();
            (void)leitor.rExtrai(2, QStringLiteral("infProt"));
            (void)leitor.rAtributo(QStringLiteral("Id"), QStringLiteral("infProt"));
            (void)leitor.rCampo(T::tcStr, QStringLiteral("chNFe"));
            (void)leitor.rCampo(T::tcDatHor, QStringLiteral("dhRecbto"));
            (void)leitor.rCampo(T::tcDe2, QStringLiteral("vNF"));
            (void)leitor.rCampo(T::tcInt64, QStringLiteral("nProt"));
            (void)leitor.rCampoCNPJCPF();
            leitor.GroupRestore();
        }
    } catch (const EZUDaException&) { // EConvertError too: a value that is no number or date
    }
    return 0;
}
