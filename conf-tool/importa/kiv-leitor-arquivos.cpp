// The reader process of the outside files the configuration tool imports (the old system's dBase tables,
// spreadsheets): it sets its own memory and processor-time limits, reads the file, and writes what it read
// to its output as records of texts. A refusal ends it with its message on the error output; a fault in a
// reader ends only this process.
#include "conf-tool/importa/LinhasLidas.h"
#include "conf-tool/importa/Planilha.h"
#include "conf-tool/importa/TabelaDbf.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <new>
#include <sys/resource.h>

using namespace kiv::conf_tool::importa;

namespace {

void limita(int recurso, rlim_t valor)
{
    const rlimit l {valor, valor};
    if (setrlimit(recurso, &l) != 0) {
        std::fputs("não foi possível limitar o leitor\n", stderr);
        std::exit(1);
    }
}

int recusa(const QString& mensagem)
{
    std::fputs(mensagem.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return kSaidaRecusa;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    qint64 memoriaMb = LimitesLeitor().memoriaMb;
    int segundos = LimitesLeitor().segundos;
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == u"--memoria")
            memoriaMb = args[1].toLongLong();
        else if (args[0] == u"--segundos")
            segundos = args[1].toInt();
        args.remove(0, 2);
    }
    if (memoriaMb < 16 || segundos < 1)
        return recusa(QStringLiteral("limites inválidos"));
#if !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer maps its shadow far past any such limit: that build checks the memory itself)
    limita(RLIMIT_AS, rlim_t(memoriaMb) * 1024 * 1024);
#endif
    limita(RLIMIT_CPU, rlim_t(segundos));
    limita(RLIMIT_CORE, 0);

    QFile saida;
    if (!saida.open(stdout, QIODevice::WriteOnly))
        return 1;
    try {
        if (args.size() == 4 && args[0] == u"dbf") {
            QFile dbf(args[1]);
            if (!dbf.open(QIODevice::ReadOnly))
                return recusa(QStringLiteral("Não foi possível ler %1: %2").arg(args[1], dbf.errorString()));
            QFile dbt(args[2]);
            if (args[2] != u"-" && !dbt.open(QIODevice::ReadOnly))
                return recusa(QStringLiteral("Não foi possível ler %1: %2").arg(args[2], dbt.errorString()));
            converteDbf(dbf, args[2] == u"-" ? nullptr : &dbt, args[3], saida);
        } else if (args.size() == 2 && args[0] == u"planilha") {
            escreveGrade(leNestePrograma(args[1]), saida);
        } else {
            return recusa(QStringLiteral("uso: kiv-leitor-arquivos [--memoria MB] [--segundos S] "
                                         "dbf <tabela.dbf> <memos.dbt|-> <nome> | planilha <arquivo>"));
        }
    } catch (const ErroDbf& e) {
        return recusa(e.mensagem());
    } catch (const ErroPlanilha& e) {
        return recusa(e.mensagem());
    } catch (const ErroLeitura& e) {
        return recusa(e.mensagem());
    } catch (const std::bad_alloc&) {
        const QString arquivo = args.size() >= 2 ? QFileInfo(args[1]).fileName() : QString();
        return recusa(QStringLiteral("A leitura de %1 passou do limite de %2 MB de memória; o arquivo parece danificado "
                                     "ou grande demais.")
                          .arg(arquivo)
                          .arg(memoriaMb));
    }
    saida.close();
    return 0;
}
