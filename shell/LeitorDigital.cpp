/*
 * Reads fingerprints and finds the active user a finger belongs to. The capture and compare
 * functions each open and close their own reader session, while the login loop reaches capture,
 * candidates, comparison and messages only through the callbacks in IdentificacaoDigital, so it
 * holds no reader or connection itself.
 */
#include "shell/LeitorDigital.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/CIDBio.h"

namespace kiv::shell {

namespace {

void avisaErro(CIDBio& leitor, const AvisoLeitor& aviso, int code)
{
    QString message;
    (void)leitor.GetErrorMessage(code, message);
    if (aviso)
        aviso(QStringLiteral("Atenção"), QStringLiteral("Erro no leitor: ") + message);
}

// Terminate follows every Init, whatever Init answered.
struct SessaoLeitor {
    explicit SessaoLeitor(CIDBio& l) : leitor(l), code(l.Init()) {}
    ~SessaoLeitor() { (void)leitor.Terminate(); }
    SessaoLeitor(const SessaoLeitor&) = delete;
    SessaoLeitor& operator=(const SessaoLeitor&) = delete;
    CIDBio& leitor;
    int code;
};

} // namespace

// Only the template is kept; image, size and quality are dropped. Every failure returns an empty
// string, which identificaDigital takes as a failed reading.
QString captura_digital(CIDBio& leitor, const AvisoLeitor& aviso)
{
    QString resultado;
    SessaoLeitor sessao(leitor);
    if (sessao.code < 0) {
        avisaErro(leitor, aviso, sessao.code);
        return resultado;
    }
    QString tmpl;
    QByteArray image;
    int width = 0;
    int height = 0;
    int quality = 0;
    const int code = leitor.CaptureImageAndTemplate(tmpl, image, width, height, quality);
    if (code == 0)
        resultado = tmpl;
    else
        avisaErro(leitor, aviso, code);
    return resultado;
}

bool compara_digital(CIDBio& leitor, const AvisoLeitor& aviso, const QString& a, const QString& b)
{
    SessaoLeitor sessao(leitor);
    if (sessao.code < 0) {
        avisaErro(leitor, aviso, sessao.code);
        return false;
    }
    int score = 0;
    // Only the return code decides, 0 being a match; the score is not read. An error while
    // comparing gives false without a notice, unlike a failed Init.
    return leitor.MatchTemplates(a, b, score) == 0;
}

QList<DigitalUsuario> usuariosComDigital(platform::db::Connection& connection)
{
    platform::db::Query q(connection, QStringLiteral("select idusuario, digital from usuarios where ativo= :ativo"
                                                     " and digital is not null and digital <> '' order by idusuario"));
    q.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    q.open();
    QList<DigitalUsuario> out;
    for (q.first(); !q.eof(); q.next())
        out.append({q.fieldByName(QStringLiteral("idusuario")).asInteger(), q.fieldByName(QStringLiteral("digital")).asString()});
    return out;
}

// An empty result means either that the attempts ran out or that an exception was caught. Only the
// first calls mudaParaSenha; an error just shows its message.
std::optional<int> identificaDigital(const IdentificacaoDigital& passos)
{
    try {
        for (int tentativa = 0; tentativa < kTentativasDigital; ++tentativa) {
            const QString capturada = passos.captura();
            passos.mensagem(QStringLiteral("Aguarde, validando digital"), false);
            if (capturada.isEmpty()) {
                passos.mensagem(QStringLiteral("Erro na leitura, tente novamente"), true);
                // A failed reading uses up one of the kTentativasDigital attempts, just as an
                // unknown finger does.
                continue;
            }
            // Candidates are asked for again after each good reading, and the first match in their
            // order wins.
            for (const DigitalUsuario& u : passos.candidatos()) {
                if (passos.compara(capturada, u.digital))
                    return u.idusuario;
            }
            passos.mensagem(QStringLiteral("Digital não localizada, tente novamente"), true);
        }
        passos.mensagem(QStringLiteral("Excedeu o limite de tentativas, faça login manualmente"), true);
        passos.mudaParaSenha();
    } catch (const platform::db::DbError& e) {
        passos.mensagem(QStringLiteral("Erro: ") + e.message(), true);
    } catch (const std::exception& e) {
        passos.mensagem(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()), true);
    }
    return std::nullopt;
}

} // namespace kiv::shell
