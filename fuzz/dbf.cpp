// The old system's dBase tables (header, fields, rows and memo pointers), as the reader process reads them.
// The input is a table and its memo file: the first four bytes give the table's length.
#include "FuzzTarget.h"

#include "conf-tool/importa/TabelaDbf.h"

using namespace kiv::conf_tool::importa;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t tamanho = std::min<std::size_t>(size - 4, data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t(data[3]) << 24));
    const QByteArray dbf = kiv::fuzz::bytesOf(data + 4, tamanho);
    const QByteArray dbt = kiv::fuzz::bytesOf(data + 4 + tamanho, size - 4 - tamanho);
    try {
        const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("fuzz"));
        for (int i = 0; i < t.linhas() && i < 64; ++i)
            for (int c = 0; c < int(t.campos().size()); ++c)
                (void)t.valor(i, c);
    } catch (const ErroDbf&) {
    }
    return 0;
}
