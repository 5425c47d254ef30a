// The acquirer networks known to PayGo, with their SAT/CF-e code and CNPJ for fiscal documents:
// read from "RedesPayGo.txt" beside the program when there is one, else from the built-in copy.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kiv::payments::tef::paygo {

struct TZUDaTEFPayGoRede {
    qint32 Codigo = 0;
    QString NomeTrad;
    QString NomePGWeb;
    qint32 CodSATCFe = 0;
    QString CNPJ;
    void Clear() { *this = {}; }
};

class TZUDaTEFPayGoTabelaRedes {
public:
    // Empty names mean the program's folder + "RedesPayGo.txt" and the built-in "RedesPayGo".
    explicit TZUDaTEFPayGoTabelaRedes(const QString& aFileName = QString(), const QString& aResourceName = QString(),
                                      const QString& pastaPrograma = QString());

    [[nodiscard]] const QString& FileName() const { return m_fileName; }
    // Raises EZUDaTEFErro "Arquivo: %s não encontrado" for a name of a missing file.
    void setFileName(const QString& nome);
    [[nodiscard]] const QString& ResourceName() const { return m_resourceName; }
    [[nodiscard]] bool Carregada() const { return m_carregada; }

    void Load();
    [[nodiscard]] const TZUDaTEFPayGoRede* Find(qint32 aCodigo);
    [[nodiscard]] const TZUDaTEFPayGoRede* FindPGWeb(const QString& aNomePGWeb);

    [[nodiscard]] int Count() const { return static_cast<int>(m_redes.size()); }
    [[nodiscard]] const TZUDaTEFPayGoRede& GetObject(int i) const { return m_redes.at(static_cast<std::size_t>(i)); }
    void SetObject(int i, const TZUDaTEFPayGoRede& r) { m_redes.at(static_cast<std::size_t>(i)) = r; }
    int Add(const TZUDaTEFPayGoRede& r);

    // Malformed lines are skipped or dropped; reading never stops.
    void CarregarDeLista(const QStringList& linhas);

private:
    QString m_fileName;
    QString m_resourceName;
    bool m_carregada = false;
    std::vector<TZUDaTEFPayGoRede> m_redes;
};

// The program-wide table (default names), made on first use.
[[nodiscard]] TZUDaTEFPayGoTabelaRedes& RedesPayGoGlobal();

} // namespace kiv::payments::tef::paygo
